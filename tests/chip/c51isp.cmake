add_qt_test(tst_c51_isp SOURCES tst_c51_isp.cpp LIBS chip)
