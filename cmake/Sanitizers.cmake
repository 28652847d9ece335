if(VANTREL_SANITIZE AND VANTREL_TSAN)
  message(FATAL_ERROR "VANTREL_SANITIZE and VANTREL_TSAN cannot be combined")
endif()
if(VANTREL_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC; a double out of an integer's range is as
  # undefined as any other overflow.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(VANTREL_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
