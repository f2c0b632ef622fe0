# Compile options shared by every target of ours, as one interface target.
add_library(korvo_options INTERFACE)
target_compile_options(korvo_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(KORVO_WERROR)
  target_compile_options(korvo_options INTERFACE -Werror)
endif()
target_compile_definitions(korvo_options INTERFACE QT_NO_FOREACH)

if(KORVO_SANITIZE)
  # Applied globally so that GoogleTest and every tool share one runtime.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' settings and suppressions, in every program of ours
  # (once each: libraries leave them to the programs).
  target_sources(korvo_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp>)
endif()

if(KORVO_FUZZ)
  # Coverage for libFuzzer's guidance in every library, not only the targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
