# Compile options shared by every Reelkeep target.
add_library(reelkeep_options INTERFACE)
target_compile_features(reelkeep_options INTERFACE cxx_std_20)
target_compile_options(reelkeep_options INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${REELKEEP_WERROR}>:-Werror>)
if(REELKEEP_SANITIZE)
  target_compile_options(reelkeep_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(reelkeep_options INTERFACE -fsanitize=address,undefined)
endif()
