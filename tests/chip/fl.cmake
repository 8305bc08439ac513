add_qt_test(tst_fl_chips SOURCES tst_fl_chips.cpp LIBS chip)
add_qt_test(tst_fl_dialogs SOURCES tst_fl_dialogs.cpp LIBS chip)
