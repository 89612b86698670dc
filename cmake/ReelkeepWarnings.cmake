# Compile options shared by every Reelkeep target.
add_library(reelkeep_options INTERFACE)
target_compile_features(reelkeep_options INTERFACE cxx_std_20)
target_compile_options(reelkeep_options INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${REELKEEP_WERROR}>:-Werror>)
# GCC 12 optimised builds report overlapping copies inside std::string for plain concatenations
# ("x" + std::string&&): GCC bug 105329, a false positive that no rewrite of ours should work around.
target_compile_options(reelkeep_options INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(REELKEEP_SANITIZE)
  target_compile_options(reelkeep_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(reelkeep_options INTERFACE -fsanitize=address,undefined)
endif()
