# Strict warnings for the project's own targets only; vendor headers come in as SYSTEM.
function(sondrelia_strict target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Werror)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# One static library per source folder: every .cpp of the folder, public include root at src/.
function(sondrelia_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    sondrelia_strict(${name})
endfunction()

# A test executable per source folder, registered with CTest through gtest_discover_tests.
# GUI suites get a QApplication (offscreen), the others a QCoreApplication.
# TIME_BOUND marks a suite that handles material with a validity in time (certificates, signed
# releases, support codes): the test command runs it again a year ahead.
function(sondrelia_test name)
    cmake_parse_arguments(ARG "GUI;TIME_BOUND" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(ARG_GUI)
        set(test_main ${PROJECT_SOURCE_DIR}/tests/main/gui_main.cpp)
        list(APPEND ARG_DEPENDS Qt6::Widgets Qt6::Test sondrelia_ui)
    else()
        set(test_main ${PROJECT_SOURCE_DIR}/tests/main/core_main.cpp)
    endif()
    add_executable(${name} ${sources} ${test_main})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} sondrelia_testkit GTest::gtest GTest::gmock)
    sondrelia_strict(${name})
    set(labels "")
    if(ARG_TIME_BOUND)
        set(labels time-bound)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${labels}")
endfunction()
