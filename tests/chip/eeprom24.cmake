add_qt_test(tst_eeprom24 SOURCES tst_eeprom24.cpp LIBS chip)
