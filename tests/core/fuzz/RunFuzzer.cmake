# Runs the reader's fuzzer for a short, fixed time on a fresh copy of the seed corpus.
# Expects FUZZER (the built target), SEEDS (folder of seed streams) and WORK (a scratch folder);
# MAX_LEN (bytes, 4096 by default) caps the inputs. With SAVE_TOOL, the corpus also gets a save
# file close to MAX_LEN (a long language text), and inputs of any length up to MAX_LEN are tried
# from the start, so the reader is fuzzed at the size the game itself reads.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/crashes")
file(GLOB seeds "${SEEDS}/*")
file(COPY ${seeds} DESTINATION "${WORK}/corpus")
if(NOT DEFINED SECONDS)
    set(SECONDS 20)
endif()
if(NOT DEFINED MAX_LEN)
    set(MAX_LEN 4096)
endif()
set(length_control "")
if(DEFINED SAVE_TOOL)
    # The record around the text takes about 300 bytes.
    math(EXPR text_length "${MAX_LEN} - 512")
    string(REPEAT "k" ${text_length} language)
    execute_process(COMMAND "${SAVE_TOOL}" write "${WORK}/corpus/long_language.dat"
                            "strLanguage=${language}"
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "${SAVE_TOOL} could not write the long seed")
    endif()
    set(length_control -len_control=0)
endif()
execute_process(
    COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=5 -rss_limit_mb=1024
            -max_len=${MAX_LEN} ${length_control} -print_final_stats=1
            -artifact_prefix=${WORK}/crashes/ "${WORK}/corpus"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the fuzzer found a failing input; it is kept in ${WORK}/crashes")
endif()
