# Every target of ours builds with these. Warnings are errors only where our own checks build
# (scripts/test, and so CI): there none can pile up, while a user's or a packager's build with a
# compiler newer or older than ours still finishes and merely prints them.
option(VANTREL_WERROR "Treat compiler warnings as errors (our own checks turn it on)" OFF)
add_library(vantrel_warnings INTERFACE)
target_compile_options(vantrel_warnings INTERFACE -Wall -Wextra $<$<BOOL:${VANTREL_WERROR}>:-Werror>)
