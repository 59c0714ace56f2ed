# The GDAL driver's checks (TRB2ASC_BUILD_GDAL): the C API probe and the Python check
# that compares GDAL's reading, ogrinfo, ogr2ogr, /vsizip/, python3-gdal and geopandas
# with trbconv. Each loads the plugin from the build tree through GDAL_DRIVER_PATH.
find_package(Threads REQUIRED)
add_executable(gdal_probe gdal_probe.cpp)
target_link_libraries(gdal_probe PRIVATE GDAL::GDAL Threads::Threads)
add_dependencies(gdal_probe ogr_TRB trbconv make_edge_track)

set(trb2asc_gdal_environment
    GDAL_DRIVER_PATH=${PROJECT_BINARY_DIR}/gdalplugins
    TRB_SAMPLE=${PROJECT_SOURCE_DIR}/examples/ceTrackTail.trb)
add_test(NAME gdal_driver COMMAND gdal_probe driver)
add_test(NAME gdal_check
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/gdal_check.py
                 --probe $<TARGET_FILE:gdal_probe> --trbconv $<TARGET_FILE:trbconv>
                 --edge-track $<TARGET_FILE:make_edge_track>
                 --plugins ${PROJECT_BINARY_DIR}/gdalplugins --source ${PROJECT_SOURCE_DIR})
set_tests_properties(gdal_driver gdal_check PROPERTIES
                     LABELS gdal ENVIRONMENT "${trb2asc_gdal_environment}")

# The driver's pure parts and its read of /vsimem/ files, in-process.
add_executable(gdal_content_test gdal_content_test.cpp)
target_link_libraries(gdal_content_test PRIVATE trb2asc_gdal track_generator GTest::gtest_main)
gtest_discover_tests(gdal_content_test DISCOVERY_TIMEOUT 60 PROPERTIES LABELS gdal)
