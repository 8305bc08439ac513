add_qt_test(tst_record_readers SOURCES tst_record_readers.cpp LIBS chip)
