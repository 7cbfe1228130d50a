# The Qt-free Windows layer (nuvro_win32) and the two native libraries installed beside the
# client. Included by the client's own build on Windows and by the cross build in windows/.
set(NUVRO_WIN32_DIR ${CMAKE_CURRENT_LIST_DIR})

file(GLOB NUVRO_WIN32_SOURCES CONFIGURE_DEPENDS
     ${NUVRO_WIN32_DIR}/win32/*.cpp ${NUVRO_WIN32_DIR}/win32/*.h)
add_library(nuvro_win32 STATIC ${NUVRO_WIN32_SOURCES})
target_include_directories(nuvro_win32 PUBLIC ${NUVRO_WIN32_DIR}/../..)
target_compile_features(nuvro_win32 PUBLIC cxx_std_20)
target_compile_definitions(nuvro_win32 PUBLIC
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
target_link_libraries(nuvro_win32 PUBLIC ole32 oleaut32 wbemuuid uuid shell32 crypt32)
if(MSVC)
    target_compile_options(nuvro_win32 PUBLIC /utf-8)
endif()

# The names are part of the contract: the client opens them by these file names.
add_library(NativeSendCtrlC SHARED ${NUVRO_WIN32_DIR}/native/native_send_ctrl_c.cpp)
set_target_properties(NativeSendCtrlC PROPERTIES PREFIX "" OUTPUT_NAME libNativeSendCtrlC)

add_library(rgeoip SHARED ${NUVRO_WIN32_DIR}/native/rgeoip.cpp)
set_target_properties(rgeoip PROPERTIES PREFIX "")
target_link_libraries(rgeoip PRIVATE iphlpapi)

foreach(native_library NativeSendCtrlC rgeoip)
    target_compile_features(${native_library} PRIVATE cxx_std_20)
    target_compile_definitions(${native_library} PRIVATE
        UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
endforeach()
