# Release builds of trb2asc: a conversion costs less than starting a dynamically linked
# program, so the release binary is linked statically and optimised across files.
# Sanitizer, test and debug builds keep the usual dynamic link.

if(CMAKE_CXX_FLAGS MATCHES "-fsanitize" OR CMAKE_EXE_LINKER_FLAGS MATCHES "-fsanitize")
  set(trb2asc_sanitized ON)  # sanitizer runtimes are shared libraries
else()
  set(trb2asc_sanitized OFF)
endif()
if(WIN32)
  set(trb2asc_static_default OFF)
else()
  set(trb2asc_static_default ON)
endif()
option(TRB2ASC_STATIC "Link the release programs statically (no dynamic loading at start)"
       ${trb2asc_static_default})

# Both programs link the same way, whatever the compiler and whether musl is there
# (cmake/musl_release.cmake then replaces this link by musl's): static against the
# system C library. -static also turns off the position-independent executable.
if(TRB2ASC_STATIC AND NOT trb2asc_sanitized)
  foreach(trb2asc_program trb2asc trbconv)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
      target_link_options(${trb2asc_program} PRIVATE $<$<CONFIG:Release>:-static>)
    elseif(NOT APPLE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
      # Where a fully static binary is not allowed, at least the C++ runtime is built in
      # (macOS links its system C++ runtime, which has no static form).
      target_link_options(${trb2asc_program} PRIVATE
                          $<$<CONFIG:Release>:-static-libstdc++ -static-libgcc>)
    endif()
  endforeach()
endif()

# Measured on Linux only; other targets keep the plain per-file build.
set(trb2asc_ipo_supported OFF)
if(NOT WIN32)
  include(CheckIPOSupported)
  check_ipo_supported(RESULT trb2asc_ipo_supported LANGUAGES CXX)
endif()
if(trb2asc_ipo_supported)
  set(trb2asc_ipo_libraries trb2asc_system trb2asc_io trb2asc_console trb2asc_track trb2asc_formats trb2asc_app
                            trbconv_app)
  set_target_properties(${trb2asc_ipo_libraries} trb2asc trbconv
                        PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
  # clang's link-time objects are bitcode, which the linker reads only in a link-time
  # optimised link (gcc's driver always loads its linker plugin). So whatever links these
  # libraries (tools, tests, benchmarks, another program) links the way they were built.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    foreach(trb2asc_library IN LISTS trb2asc_ipo_libraries)
      target_link_options(${trb2asc_library} INTERFACE
                          "$<$<CONFIG:Release>:${CMAKE_CXX_COMPILE_OPTIONS_IPO}>")
    endforeach()
  endif()
endif()
