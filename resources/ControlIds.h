#pragma once

// Identifiers of the main window's commands and controls, shared by the
// window, the chips and the programmer link.

// Toolbar commands 32813..32823, in command order.
enum ToolbarCommand {
    ID_OPEN_FILE = 32813,
    ID_OPEN_PROJECT = 32814,
    ID_SAVE_PROJECT = 32815,
    ID_OPTIONS = 32816,
    ID_ROLLING_CODE = 32817,
    ID_DOWNLOAD = 32818,
    ID_UPLOAD = 32819,
    ID_READ_CHIP = 32820,
    ID_FIRMWARE_UPDATE = 32821,
    ID_VERSION = 32822,
    ID_DELETE_PROGRAM = 32823,
};

// Menu, accelerator and button commands of the main window besides the
// toolbar's.
enum MainWindowCommand {
    ID_CHECK_MODEL_LIST = 32775,
    ID_QUERY_STATUS = 32781,
    ID_EXIT = 32784,
    ID_SELECT_CHIP = 32790,
    ID_READ_EEPROM = 32791,
    ID_BLANK_CHECK = 32792,
    ID_MANUAL = 32809,
    ID_UPLOAD_DATA = 32826,
    ID_SWITCH_QPK_MODEL = 32846,  // has a string; no entry offers it
    ID_ALLOW_EDIT = 32849,
    ID_OFFLINE_SETTINGS = 32850,
    ID_SWITCH_PROJECT_MODEL = 32852,
};

// Controls of the main window that the code refers to by name.
enum MainWindowControl {
    IDC_PROGRAM_LIST = 1002,
    IDC_STATUS_LIST = 1003,
    IDC_PROGRESS = 1005,
    IDC_PROGRAM_CHECKSUM = 1008,
    IDC_MCU_LIST = 1010,
    IDC_DEVICE_STATE = 1014,
    IDC_OPTION_CHECKSUM_LABEL = 1023,
    IDC_OPTION_CHECKSUM = 1024,
    IDC_PROGRAM_CHECKSUM_LABEL = 1025,
    IDC_PROGRAMMER_INFO = 1026,
    IDC_CHECK_CODE_LABEL = 1028,
    IDC_CHECK_CODE = 1029,
    IDC_SIZE_LIST = 1030,
    IDC_TOTAL_CHECKSUM_LABEL = 1034,
    IDC_TOTAL_CHECKSUM = 1035,
    IDC_OPTION_WORD_LIST = 1038,
    IDC_PERCENT = 1229,
    IDC_PERCENT_SIGN = 1230,
    IDC_PAGE_TABS = 1272,
    IDC_OPTION_TEXT = 1275,
    IDC_DATA_TEXT = 1277,
    IDC_DATA_CHECKSUM = 1278,
    IDC_DATA_CHECKSUM_LABEL = 1279,
    IDC_MODE_CHECKSUM = 1280,
    IDC_MODE_CHECK_CODE = 1281,
    IDC_MODE_CHECKSUM_LABEL = 1282,
    IDC_MODE_CHECK_CODE_LABEL = 1283,
    IDC_MODE_PROGRAM = 1284,
    IDC_MODE_PROGRAM_OPTION = 1285,
    IDC_MODE_ALL = 1286,
    IDC_PRODUCT_LABEL = 1397,
};
