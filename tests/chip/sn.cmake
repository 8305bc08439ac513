add_qt_test(tst_sn SOURCES tst_sn.cpp LIBS chip)
