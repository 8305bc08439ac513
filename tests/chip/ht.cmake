add_qt_test(tst_ht SOURCES tst_ht.cpp LIBS chip)
