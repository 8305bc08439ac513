add_qt_test(tst_elan SOURCES tst_elan.cpp LIBS chip)
add_qt_test(tst_elan_dialogs SOURCES tst_elan_dialogs.cpp LIBS chip)
