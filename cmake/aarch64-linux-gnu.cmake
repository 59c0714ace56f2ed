# Cross build for 64-bit Arm Linux with Debian's GNU toolchain; test executables run
# under qemu-aarch64. This target fuses multiply and add unless told not to, which is
# why it is built at all.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TRB2ASC_TRIPLE aarch64-linux-gnu)
# The README's line for this preset. Checked before project() looks for the compiler: a
# failed compiler detection would leave the build directory broken after the install.
set(TRB2ASC_CROSS_INSTALL "apt-get update && apt-get install -y cmake ninja-build g++-aarch64-linux-gnu libc6-dev-arm64-cross qemu-user googletest")
find_program(trb2asc_cross_compiler ${TRB2ASC_TRIPLE}-g++ NO_CACHE)
if(NOT trb2asc_cross_compiler)
  # Indented text is printed as is.
  message(FATAL_ERROR " ${TRB2ASC_TRIPLE}-g++ not found. Install the cross toolchain, then configure again:\n   ${TRB2ASC_CROSS_INSTALL}")
endif()
set(CMAKE_C_COMPILER ${TRB2ASC_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TRB2ASC_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TRB2ASC_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so qemu-aarch64 needs no Arm sysroot to run the tests.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
