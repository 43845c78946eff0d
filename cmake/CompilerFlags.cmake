# Flags for every target of the project.
#
# The render's pixel positions depend on exact double arithmetic: many of them
# land exactly halfway between pixels, so a fused multiply-add or a reordered
# sum would move pixels. Contraction stays off and no fast-math or
# machine-specific flags are used. -fno-math-errno only lets std::llrint and
# std::sin inline; it changes no result.
add_compile_options(
    -Wall -Wextra
    -ffp-contract=off
    -fno-math-errno
)

# A build of every test with AddressSanitizer and UndefinedBehaviorSanitizer;
# any report ends the test that made it. The flags above stay as they are.
option(KELVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KELVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# A build of the threaded render's tests with ThreadSanitizer: any data race
# ends the test that made it.
option(KELVANE_TSAN "Build with ThreadSanitizer" OFF)
if(KELVANE_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
