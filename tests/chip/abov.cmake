add_qt_test(tst_abov SOURCES tst_abov.cpp LIBS chip)
