add_qt_test(tst_small_families SOURCES tst_small_families.cpp LIBS chip)
