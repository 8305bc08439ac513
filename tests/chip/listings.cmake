add_qt_test(tst_u83_assembler SOURCES tst_u83_assembler.cpp LIBS chip)
add_qt_test(tst_vq1228_listing SOURCES tst_vq1228_listing.cpp LIBS chip)
