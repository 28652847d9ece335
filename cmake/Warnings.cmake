# Every target of ours builds with these; warnings are errors so none can pile up.
add_library(vantrel_warnings INTERFACE)
target_compile_options(vantrel_warnings INTERFACE -Wall -Wextra -Werror)
