# Debian's hardening flags (fortify, stack protector, PIE, relro and bind-now) from
# dpkg-buildflags, for every target, so that the package's programs are built as Debian
# builds its own. Included before the targets are made.
find_program(TAGLOOM_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(TAGLOOM_DPKG_BUILDFLAGS_PROGRAM)
  set(_tagloom_buildflags_default ON)
else()
  set(_tagloom_buildflags_default OFF)
endif()
option(TAGLOOM_DPKG_BUILDFLAGS "Build with the hardening flags of dpkg-buildflags" ${_tagloom_buildflags_default})
if(TAGLOOM_DPKG_BUILDFLAGS)
  if(NOT TAGLOOM_DPKG_BUILDFLAGS_PROGRAM)
    message(FATAL_ERROR "TAGLOOM_DPKG_BUILDFLAGS needs dpkg-buildflags (Debian: dpkg-dev)")
  endif()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${TAGLOOM_DPKG_BUILDFLAGS_PROGRAM} --get ${kind}
      OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    # The optimisation and debug level stay the build type's; source paths stay whole.
    list(FILTER _flags EXCLUDE REGEX "^-O[0-9sg]?$|^-g$|^-ffile-prefix-map=")
    set(TAGLOOM_${kind} ${_flags})
  endforeach()
  add_compile_options(${TAGLOOM_CPPFLAGS} ${TAGLOOM_CXXFLAGS})
  add_link_options(${TAGLOOM_LDFLAGS})
endif()
