# The libFuzzer target for the property-list reader and what is read through it (particle
# descriptions, string tables, embedded texture data). Included by fuzz/CMakeLists.txt, so it is
# built the same way as the other fuzz targets (clang, on request):
#   cmake --build build-fuzz --target fuzz_plist
#   build-fuzz/bin/fuzz_plist -dict=fuzz/plist.dict -max_len=65536 -max_total_time=60 CORPUS tests/particles/data
# (CORPUS: any empty folder the fuzzer may write to.)
# The readers are compiled in with the fuzzer's coverage instrumentation; the log comes from engine_core.
add_executable(fuzz_plist
  ${CMAKE_SOURCE_DIR}/fuzz/plist_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/engine/particles/Plist.cpp
  ${CMAKE_SOURCE_DIR}/engine/particles/ParticleDescription.cpp)
sorvella_warnings(fuzz_plist)
target_compile_options(fuzz_plist PRIVATE -g -O1 -fno-omit-frame-pointer
                       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(fuzz_plist PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(fuzz_plist PRIVATE engine_core PkgConfig::ZLIB)
