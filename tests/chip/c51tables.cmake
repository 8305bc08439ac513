add_qt_test(tst_c51_tables SOURCES tst_c51_tables.cpp LIBS chip)
