# Warnings are errors for our own code; third-party headers come in as SYSTEM includes.
function(sorvella_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

# Sanitizers for the asan preset (AddressSanitizer + UBSan), applied to everything we build.
option(SORVELLA_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(SORVELLA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
