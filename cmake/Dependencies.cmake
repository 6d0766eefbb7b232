# Every third-party library comes from the system, through find_package or pkg-config.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(SPNG REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
find_package(RapidJSON REQUIRED)
find_package(box2d REQUIRED)

# The JNI transport needs a JDK; without one it is left out and its tests skip.
find_package(JNI QUIET)

set(VELMORA_SYSTEM_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
# DejaVu has no Hangul: Korean runs draw system-font text with Nanum Gothic (fonts-nanum).
set(VELMORA_KOREAN_FONT "/usr/share/fonts/truetype/nanum/NanumGothic.ttf")
