add_qt_test(tst_option_items SOURCES tst_option_items.cpp LIBS chip)
add_qt_test(tst_option_dialogs SOURCES tst_option_dialogs.cpp LIBS chip)
