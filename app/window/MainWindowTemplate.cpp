/*
 * Describes the main window once as data. The description holds a template name, an overall size
 * of 551 by 414, the 宋体 font at size 10, and one entry per control giving its ID, kind, caption,
 * rectangle and style flags. MainWindowTemplate builds the description on its first call and hands
 * the same object to every later caller. The entries run in ascending ID order. Every push button
 * carries Hidden, as do the three radio buttons, of which the last two also start Disabled. Hidden
 * controls are still part of the layout and keep their IDs, so code can address them though they
 * are not shown.
 */
#include "app/window/MainWindowTemplate.h"

using namespace platform;

namespace {

using K = ControlKind;

// Builds the whole layout in one expression. Its only caller keeps the result in a static, so this
// runs at most once per process.
DialogLayout buildTemplate()
{
    // The percentage static at 1229 starts with an empty caption and sits in the same row as the
    // progress bar at 1005 and the "%" sign at 1230.
    return DialogLayout{
        QStringLiteral("FlashDeskV1"),
        QSize(551, 414),
        QStringLiteral("宋体"),
        10,
        {
            {1000, K::PushButton, "查找设备", {385, 11, 17, 18}, Hidden},
            {1001, K::PushButton, "浏览", {16, 11, 17, 18}, Hidden},
            {1002, K::ListBox, "", {10, 40, 421, 269}, NoSelection | ScrollBars | RowsOnDemand},
            {1003, K::ListBox, "", {275, 324, 265, 66}, ScrollBars},
            {1004, K::PushButton, "下载", {108, 11, 17, 18}, Hidden},
            {1005, K::Progress, "", {7, 392, 509, 9}},
            {1006, K::PushButton, "保存bin文件", {366, 11, 17, 18}, Hidden},
            {1007, K::GroupBox, "校验和", {435, 90, 107, 77}},
            {1008, K::Edit, "", {491, 97, 40, 12}, ReadOnly},
            {1010, K::ComboBox, "", {438, 40, 101, 116}},
            {1011, K::Static, "所选MCU类型：", {308, 17, 50, 8}, Hidden},
            {1013, K::PushButton, "上传", {131, 11, 17, 18}, Hidden},
            {1014, K::Edit, "", {390, 118, 101, 14}, ReadOnly | Hidden},
            {1015, K::PushButton, "固件升级", {200, 11, 17, 18}, Hidden},
            {1016, K::PushButton, "打开固件文件", {403, 11, 17, 18}, Hidden},
            {1017, K::PushButton, "滚动码", {177, 11, 17, 18}, Hidden},
            {1018, K::GroupBox, "设备标识符", {436, 2, 107, 28}, Hidden},
            {1019, K::GroupBox, "选择MCU：", {436, 30, 107, 60}},
            {1020, K::GroupBox, "操作文件", {7, 2, 282, 28}, Hidden},
            {1021, K::GroupBox, "程序区：", {7, 30, 427, 281}},
            {1022, K::GroupBox, "状态显示区：", {273, 314, 270, 78}},
            {1023, K::Static, "选项区", {463, 113, 23, 8}},
            {1024, K::Edit, "", {491, 111, 40, 12}, ReadOnly},
            {1025, K::Static, "程序区", {463, 99, 23, 8}, Notify},
            {1026, K::ListBox, "", {438, 179, 101, 130}, NoSelection},
            {1027, K::GroupBox, "烧录器信息", {436, 170, 107, 141}},
            {1028, K::Static, "校验码", {463, 155, 23, 8}},
            {1029, K::Edit, "", {491, 153, 40, 12}, ReadOnly},
            {1030, K::ListBox, "", {438, 55, 101, 34}, NoSelection},
            {1031, K::PushButton, "保存qpk文件", {62, 11, 17, 18}, Hidden},
            {1032, K::PushButton, "打开qpk文件", {39, 11, 17, 18}, Hidden},
            {1033, K::PushButton, "读出芯片", {154, 11, 17, 18}, Hidden},
            {1034, K::Static, "校验和", {463, 141, 23, 8}},
            {1035, K::Edit, "", {491, 139, 40, 12}, ReadOnly},
            {1036, K::PushButton, "选项设定", {85, 11, 17, 18}, Hidden},
            {1037, K::GroupBox, "选项区、数据区：", {7, 314, 256, 78}, Hidden},
            {1038, K::ListBox, "", {198, 324, 62, 66}, NoSelection | Hidden},
            {1039, K::PushButton, "版本信息", {223, 11, 17, 18}, Hidden},
            {1040, K::PushButton, "写转板ID", {245, 11, 17, 18}, Hidden},
            {1041, K::PushButton, "删除程序", {267, 11, 17, 18}, Hidden},
            {1208, K::PushButton, "另存为qpk文件", {352, 11, 16, 18}, Hidden},
            {1229, K::Static, "", {517, 393, 14, 8}, AlignCentre},
            {1230, K::Static, "%", {530, 393, 9, 8}, AlignRight},
            {1272, K::Tab, "", {10, 312, 263, 79}},
            {1278, K::Edit, "", {491, 125, 40, 12}, ReadOnly},
            {1279, K::Static, "数据区", {463, 127, 23, 8}},
            {1280, K::Edit, "", {484, 100, 40, 12}, ReadOnly | Hidden},
            {1281, K::Edit, "", {484, 115, 40, 12}, ReadOnly | Hidden},
            {1282, K::Static, "校验和", {454, 102, 23, 8}, Notify | Hidden},
            {1283, K::Static, "校验码", {454, 117, 23, 8}, Hidden},
            {1284, K::RadioButton, "程序", {451, 132, 31, 10}, GroupStart | Hidden},
            {1285, K::RadioButton, "程序+选项", {484, 132, 50, 10}, Hidden | Disabled},
            {1286, K::RadioButton, "程序+选项+数据", {451, 148, 69, 10}, Hidden | Disabled},
            {1397, K::Static, " MorvikGang-4", {434, 2, 115, 23}},
        },
    };
}

}  // namespace

const DialogLayout& MainWindowTemplate()
{
    // A function-local static is initialised once, on the first call, and C++ makes that first
    // initialisation thread-safe. The returned reference stays valid until the program ends.
    static const DialogLayout layout = buildTemplate();
    return layout;
}
