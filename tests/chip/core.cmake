add_qt_test(tst_chip_object SOURCES tst_chip_object.cpp LIBS chip)
add_qt_test(tst_c51 SOURCES tst_c51.cpp LIBS chip)
target_compile_definitions(tst_c51 PRIVATE C51_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/c51")
add_qt_test(tst_chip_factory SOURCES tst_chip_factory.cpp LIBS chip)
