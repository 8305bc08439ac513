/*
 * Builds the main window's menu, toolbar, accelerator and prompt tables, all keyed by command ids
 * from ControlIds. Each function fills a function-local static on its first call and then returns
 * that same object, so callers get a reference that stays valid for the rest of the program and
 * never see a rebuilt table. A command of 0 marks a separator in the menu and toolbar lists.
 * CommandPrompt gives the tip text for a command of any of the tables.
 */
#include "app/window/MainWindowMenus.h"

#include "resources/ControlIds.h"

#include <QHash>

// The "&" before a letter in a title or entry marks its keyboard mnemonic, so "文件(&F)" opens with
// Alt+F.
const QList<MenuPopup>& MainMenu()
{
    // The entries {0, {}} are separators: command 0 with empty text.
    static const QList<MenuPopup> menu = {
        {"文件(&F)",
         {{ID_OPEN_FILE, "打开文件(&O)"},
          {ID_OPEN_PROJECT, "打开qpk文件(&B)"},
          {0, {}},
          {ID_SAVE_PROJECT, "保存qpk文件(&S)"},
          {ID_SWITCH_PROJECT_MODEL, "切换qpk文件型号(&C)"},
          {0, {}},
          {ID_EXIT, "退出(&X)"}}},
        {"编辑(&E)", {{ID_ALLOW_EDIT, "允许编辑(&E)"}}},
        {"设置(&S)",
         {{ID_OPTIONS, "设置选项字(&O)"},
          {ID_ROLLING_CODE, "设置滚动码(&R)"},
          {0, {}},
          {ID_OFFLINE_SETTINGS, "脱机烧录设置(&W)"}}},
        {"设备(&D)",
         {{ID_DOWNLOAD, "下载数据(&D)"},
          {ID_UPLOAD_DATA, "上传数据(&U)"},
          {0, {}},
          {ID_QUERY_STATUS, "上传烧写器状态(&S)"},
          {0, {}},
          {ID_FIRMWARE_UPDATE, "固件升级(&F)"}}},
        {"联机操作(&C)", {{ID_READ_CHIP, "读出芯片(&R)"}}},
        {"帮助(&H)", {{ID_VERSION, "版本信息(&I)"}, {0, {}}, {ID_MANUAL, "使用说明(&M)"}}},
    };
    return menu;
}

// Buttons appear in list order, and each {0, {}} draws a gap between groups.
const QList<ToolbarButton>& MainToolbar()
{
    static const QList<ToolbarButton> toolbar = {
        {ID_OPEN_FILE, "打开文件"}, {ID_OPEN_PROJECT, "打开qpk"}, {ID_SAVE_PROJECT, "保存qpk"}, {0, {}},
        {ID_OPTIONS, "选项配置"},  {ID_ROLLING_CODE, "滚动码"},   {0, {}},                     {ID_DOWNLOAD, "下载"},
        {ID_UPLOAD, "上传"},        {ID_READ_CHIP, "读出芯片"},   {0, {}},                     {ID_FIRMWARE_UPDATE, "固件升级"},
        {ID_VERSION, "版本信息"},   {ID_DELETE_PROGRAM, "删除程序"},
    };
    return toolbar;
}

// Several commands here, such as ID_SELECT_CHIP, ID_CHECK_MODEL_LIST, ID_READ_EEPROM and
// ID_BLANK_CHECK, have no entry in the menu or toolbar tables above, so these keys are their only
// route in these tables.
const QList<Accelerator>& MainAccelerators()
{
    static const QList<Accelerator> accelerators = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), ID_OPEN_FILE},
        {QKeySequence(Qt::CTRL | Qt::Key_X), ID_EXIT},
        {QKeySequence(Qt::Key_F5), ID_SELECT_CHIP},
        {QKeySequence(Qt::Key_F6), ID_OPTIONS},
        {QKeySequence(Qt::CTRL | Qt::Key_C), ID_UPLOAD_DATA},
        {QKeySequence(Qt::CTRL | Qt::Key_B), ID_OPEN_PROJECT},
        {QKeySequence(Qt::CTRL | Qt::Key_S), ID_SAVE_PROJECT},
        {QKeySequence(Qt::Key_F7), ID_ROLLING_CODE},
        {QKeySequence(Qt::Key_F8), ID_CHECK_MODEL_LIST},
        {QKeySequence(Qt::Key_F9), ID_QUERY_STATUS},
        {QKeySequence(Qt::Key_F10), ID_DOWNLOAD},
        {QKeySequence(Qt::Key_F11), ID_UPLOAD},
        {QKeySequence(Qt::Key_F12), ID_READ_EEPROM},
        {QKeySequence(Qt::Key_F1), ID_FIRMWARE_UPDATE},
        {QKeySequence(Qt::Key_F2), ID_BLANK_CHECK},
        {QKeySequence(Qt::Key_F3), ID_READ_CHIP},
        {QKeySequence(Qt::Key_F4), ID_MANUAL},
        {QKeySequence(Qt::CTRL | Qt::Key_V), ID_VERSION},
        {QKeySequence(Qt::CTRL | Qt::Key_W), ID_DELETE_PROGRAM},
    };
    return accelerators;
}

// The text before the newline is the long prompt and the text after it is the short name.
QString CommandPrompt(int command)
{
    static const QHash<int, QString> strings = {
        {ID_QUERY_STATUS, "状态\n上传烧写器状态"},
        {ID_EXIT, "退出当前程序\n退出"},
        {ID_SELECT_CHIP, "选择芯片类型\n选择芯片"},
        {ID_READ_EEPROM, "读出EEPROM\n读出EEPROM"},
        {ID_BLANK_CHECK, "检查芯片是否为空片\n查空"},
        {ID_MANUAL, "烧录器使用说明\n使用说明"},
        {ID_OPEN_FILE, "打开下载文件\n打开下载文件"},
        {ID_OPEN_PROJECT, "打开qpk文件\n打开qpk文件"},
        {ID_SAVE_PROJECT, "保存qpk文件\n保存qpk文件"},
        {ID_OPTIONS, "选项配置\n设置选项字"},
        {ID_ROLLING_CODE, "滚动码配置\n设置滚动码"},
        {ID_DOWNLOAD, "下载数据\n下载数据"},
        {ID_UPLOAD, "上传数据\n上传数据"},
        {ID_READ_CHIP, "读出芯片内容\n读出芯片"},
        {ID_FIRMWARE_UPDATE, "更新固件\n固件升级"},
        {ID_VERSION, "查看软件本版本信息\n版本信息"},
        {ID_DELETE_PROGRAM, "删除目标程序\n删除程序"},
        {ID_UPLOAD_DATA, "上传数据\n上传数据"},
        {ID_SWITCH_QPK_MODEL, "切换qpk文件型号\n切换qpk文件型号"},
    };
    // QHash::value returns an empty QString for any command missing from the table, including
    // separator 0.
    return strings.value(command);
}
