add_qt_test(tst_tenx SOURCES tst_tenx.cpp LIBS chip)
