# The parts of the build that wait on packages a user of the programs need
# not have (the tests, the benchmarks, the Python module, ohmpair-list's
# {fmt}): each is left out with a one-line notice when its packages are
# missing, so the calculator builds from the smallest set. scripts/test sets
# OHMPAIR_REQUIRE_ALL, for which a part left out is an error instead.
option(OHMPAIR_REQUIRE_ALL "Fail the configure when a part that is switched on lacks its packages" OFF)

# ohmpair_skip_part(<what> <why>): <what> is left out of the build for
# <why>, which names the Debian packages that would bring it back.
function(ohmpair_skip_part what why)
  if(OHMPAIR_REQUIRE_ALL)
    message(FATAL_ERROR "${what} cannot be built: ${why}")
  endif()
  message(STATUS "Leaving out ${what}: ${why}")
endfunction()
