# Runs the reader's fuzzer for a short, fixed time on a fresh copy of the seed corpus.
# Expects FUZZER (the built target), SEEDS (folder of seed streams) and WORK (a scratch folder).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/crashes")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
if(NOT DEFINED SECONDS)
    set(SECONDS 20)
endif()
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=5 -rss_limit_mb=1024
            -max_len=4096 -print_final_stats=1 -artifact_prefix=${WORK}/crashes/
            "${WORK}/corpus"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a failing input; it is kept in ${WORK}/crashes")
endif()
