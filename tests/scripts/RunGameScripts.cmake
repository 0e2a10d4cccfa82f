# Runs the game binary headless on automation scripts, in order, on one fresh data folder, and
# checks each run's exit code and trace.
#   -DGAME=<binary> -DSCRIPTS=<folder of scripts> -DWORK=<scratch folder> -DCASE=<name>
#   [-DBUILD=<build folder> -DGAMESDIR=<its install folder of the game, under the prefix>]
cmake_minimum_required(VERSION 3.25)

set(data "${WORK}/data")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${data}")
set(seed 20261223)

# Runs one script; fails unless the exit code is expected and the trace matches pattern.
function(run_script script expected_code pattern)
    execute_process(
        COMMAND "${GAME}" --headless --trace --seed ${seed} --data-dir "${data}" --script "${script}"
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT code STREQUAL "${expected_code}")
        message(FATAL_ERROR "${script}: exit code ${code}, expected ${expected_code}\n${out}\n${err}")
    endif()
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "${script}: the trace lacks '${pattern}'\n${out}\n${err}")
    endif()
    set(last_output "${out}" PARENT_SCOPE)
endfunction()

# Runs the game with arguments; fails unless the exit code is expected and stdout or stderr
# matches pattern ("" for any).
function(run_game expected_code pattern)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
                    TIMEOUT 60)
    if(NOT code STREQUAL "${expected_code}")
        message(FATAL_ERROR "${ARGN}: exit code ${code}, expected ${expected_code}\n${out}\n${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "${pattern}")
        message(FATAL_ERROR "${ARGN}: the output lacks '${pattern}'\n${out}\n${err}")
    endif()
    if(err MATCHES "Sanitizer|runtime error")
        message(FATAL_ERROR "${ARGN}: sanitizer report\n${err}")
    endif()
    set(last_output "${out}" PARENT_SCOPE)
    set(last_errors "${err}" PARENT_SCOPE)
endfunction()

# Fails unless every text is a whole trace line's ending in the last output, each after the one
# before it.
function(expect_in_order)
    set(rest "${last_output}")
    foreach(text IN LISTS ARGN)
        string(FIND "${rest}" "${text}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the trace lacks '${text}' after the lines before it\n${last_output}")
        endif()
        string(LENGTH "${text}" length)
        math(EXPR next "${at} + ${length}")
        string(SUBSTRING "${rest}" ${next} -1 rest)
    endforeach()
endfunction()

# The trace of a whole visit's anagram: each placement ("slot:letter clip") with its clip, then
# the spelled name, the completion, the word and the way back to the menu.
function(expect_anagram word_clip)
    set(lines "")
    set(spelled "")
    foreach(placement IN LISTS ARGN)
        string(REPLACE ":" ";" parts "${placement}")
        list(GET parts 0 slot)
        list(GET parts 1 clip)
        list(APPEND lines "event LetterSaved {0: ${slot}}" "sound Sounds/LettersAudio/${clip}")
        list(APPEND spelled "${slot}:${clip}")
    endforeach()
    list(SORT spelled COMPARE NATURAL)
    foreach(entry IN LISTS spelled)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 1 clip)
        list(APPEND lines "sound Sounds/LettersAudio/${clip}")
    endforeach()
    list(APPEND lines "event AnagramCompleted" "sound Sounds/WordsAudio/${word_clip}"
         "scene MainMenu")
    expect_in_order(${lines})
endfunction()

if(CASE STREQUAL "first-start")
    run_script("${SCRIPTS}/first_start.txt" 0 "scene Game")
    run_script("${SCRIPTS}/second_start.txt" 0 "scene Game")
elseif(CASE STREQUAL "gate")
    run_script("${SCRIPTS}/gate_read.txt" 0 "gate [a-z]+ & [a-z]+")
    string(REGEX MATCH "gate ([a-z]+) & ([a-z]+)" words "${last_output}")
    set(digits zero one two three four five six seven eight nine)
    list(FIND digits "${CMAKE_MATCH_1}" FIRST)
    list(FIND digits "${CMAKE_MATCH_2}" SECOND)
    set(WORDS "${CMAKE_MATCH_1} & ${CMAKE_MATCH_2}")
    configure_file("${SCRIPTS}/gate_open.txt.in" "${WORK}/gate_open.txt" @ONLY)
    file(REMOVE_RECURSE "${data}")
    file(MAKE_DIRECTORY "${data}")
    run_script("${WORK}/gate_open.txt" 0 "url https?://")
elseif(CASE STREQUAL "language")
    run_script("${SCRIPTS}/language_pick.txt" 0 "Language Clicked")
    run_script("${SCRIPTS}/language_check.txt" 0 "scene MainMenu")
elseif(CASE STREQUAL "bad-input")
    # Each start the game cannot make: exit code 2, one line on stderr naming the reason, and
    # never a hang (every run has a time limit).
    file(MAKE_DIRECTORY "${WORK}/empty" "${WORK}/script-folder")
    file(WRITE "${WORK}/not-a-folder" "x")
    file(WRITE "${WORK}/wait-nan.txt" "wait nan\n")
    file(WRITE "${WORK}/frames-fraction.txt" "frames 1.5\n")
    file(WRITE "${WORK}/wait-long.txt" "wait 1e9\n")
    file(WRITE "${WORK}/waitfor-long.txt" "waitfor MainMenu 1e9\n")
    file(WRITE "${WORK}/key-bogus.txt" "key back\nkey escape\n")
    execute_process(COMMAND printf "wait 0\\nexpect a\\000b\\n" OUTPUT_FILE "${WORK}/nul.txt")
    execute_process(COMMAND mkfifo "${WORK}/fifo" RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "mkfifo failed")
    endif()
    set(env_unset --unset=LITTLE_ORBIT_CONTENT)
    set(cases
        "--content|${WORK}/nowhere|--headless|=: no such folder"
        "--content|${WORK}/empty|--headless|=no game content in ${WORK}/empty"
        "LITTLE_ORBIT_CONTENT=${WORK}/empty|--headless|=named by LITTLE_ORBIT_CONTENT"
        "--scene|Bogus|--headless|=--scene Bogus: no such scene"
        "--script|${WORK}/script-folder|--headless|=is a folder, not a script file"
        "--script|${WORK}/wait-nan.txt|--headless|=\"nan\" is not a finite number"
        "--script|${WORK}/frames-fraction.txt|--headless|=\"1.5\" is not a whole number"
        "--data-dir|${WORK}/not-a-folder|--headless|=cannot keep the save file there"
        "NO_DISPLAY|--frames|2|=no display found"
        "DEAD_DISPLAY|--frames|2|=no display found"
        "--headless|--seconds|inf|=bad value for --seconds: inf (more than 0 and at most 86400)"
        "--headless|--seconds|1e308|=bad value for --seconds: 1e308"
        "--headless|--frames|99999999|=bad value for --frames: 99999999"
        "--headless|--data-dir|--frames|3|=--data-dir needs a value DIR, not the option --frames"
        "--headless|--frames|2|--screenshot|${WORK}/nowhere/shot.png|=--screenshot ${WORK}/nowhere/shot.png"
        "--headless|--frames|2|--screenshot|/proc/shot.png|=--screenshot /proc/shot.png"
        "--script|${WORK}/fifo|--headless|=fifo:0: is not a regular file"
        "--script|/dev/zero|--headless|=/dev/zero:0: is not a regular file"
        "--script|${WORK}/nul.txt|--headless|=nul.txt:2: holds the control byte 0x00 (NUL)"
        "--script|${WORK}/key-bogus.txt|--headless|=key-bogus.txt:2: unknown key \"escape\""
        "--script|${WORK}/wait-long.txt|--headless|=\"1e9\" seconds is more than 86400 (one day)"
        "--script|${WORK}/waitfor-long.txt|--headless|=\"1e9\" seconds is more than 86400")
    foreach(entry IN LISTS cases)
        string(REGEX REPLACE "\\|=.*" "" arguments "${entry}")
        string(REGEX REPLACE ".*\\|=" "" expected "${entry}")
        string(REPLACE "|" ";" arguments "${arguments}")
        set(env ${env_unset})
        list(GET arguments 0 first)
        if(first MATCHES "^LITTLE_ORBIT_CONTENT=")
            set(env "${first}")
            list(REMOVE_AT arguments 0)
        elseif(first STREQUAL "NO_DISPLAY")
            set(env ${env_unset} --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)
            list(REMOVE_AT arguments 0)
        elseif(first STREQUAL "DEAD_DISPLAY")
            # Named but gone: found out while the first scene is being built.
            set(env ${env_unset} DISPLAY=:65000 --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)
            list(REMOVE_AT arguments 0)
        endif()
        if(NOT arguments MATCHES "--data-dir")
            list(APPEND arguments --data-dir "${data}")
        endif()
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env ${env} "${GAME}" ${arguments}
            WORKING_DIRECTORY "${WORK}"
            RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
        string(FIND "${err}" "${expected}" at)
        if(NOT code STREQUAL "2" OR at EQUAL -1)
            message(FATAL_ERROR "${entry}: exit code ${code}, expected 2 and '${expected}'\n${err}")
        endif()
        # The reason alone: no usage text after it, no raw byte of the script in it.
        string(REGEX MATCHALL "\n" newlines "${err}")
        list(LENGTH newlines lines)
        if(lines GREATER 2 OR err MATCHES "usage:")
            message(FATAL_ERROR "${entry}: ${lines} lines on stderr, expected the reason\n${err}")
        endif()
        if(err MATCHES "Sanitizer|runtime error")
            message(FATAL_ERROR "${entry}: sanitizer report\n${err}")
        endif()
    endforeach()
    if(EXISTS "${WORK}/--frames")
        message(FATAL_ERROR "--data-dir took the option --frames as its folder")
    endif()
    # A bad option is its line and where the options are listed, not the whole usage.
    execute_process(COMMAND "${GAME}" --bogus RESULT_VARIABLE code ERROR_VARIABLE err)
    if(NOT code EQUAL 2 OR NOT err MATCHES "^[^\n]*: unknown option: --bogus\n[^\n]* --help lists every option\n$")
        message(FATAL_ERROR "--bogus: exit code ${code}, expected 2, its line and the hint\n${err}")
    endif()
elseif(CASE STREQUAL "content")
    # The installed tree finds its content beside the binary, also once moved as a whole; a
    # binary without its tree says where it looked.
    unset(ENV{LITTLE_ORBIT_CONTENT})
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${WORK}/prefix"
                    RESULT_VARIABLE code OUTPUT_QUIET)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "cmake --install failed")
    endif()
    file(RENAME "${WORK}/prefix" "${WORK}/moved")
    if(MANUAL AND NOT EXISTS "${WORK}/moved/share/man/man6/little-orbit.6.gz")
        message(FATAL_ERROR "the install holds no manual page in share/man/man6")
    endif()
    get_filename_component(name "${GAME}" NAME)
    set(installed "${WORK}/moved/${GAMESDIR}/${name}")
    run_game(0 "" "${installed}" --headless --frames 5 --data-dir "${data}")
    file(MAKE_DIRECTORY "${WORK}/lonely/${GAMESDIR}")
    file(COPY "${installed}" DESTINATION "${WORK}/lonely/${GAMESDIR}")
    run_game(2 "no game content found \\(looked in [^)]*lonely"
             "${WORK}/lonely/${GAMESDIR}/${name}" --headless --frames 5 --data-dir "${data}")

    # One missing clip, one clip of five bytes and one missing picture: the game plays on and
    # says so once per path. A save killed half-way leaves a temporary file, cleared at start.
    file(COPY "${WORK}/moved/share/little-orbit/" DESTINATION "${WORK}/partial")
    file(REMOVE "${WORK}/partial/Sounds/blop.wav" "${WORK}/partial/UI/button_parent.png")
    file(WRITE "${WORK}/partial/Sounds/oofast.wav" "OggS")
    set(data "${WORK}/visit-data")
    file(WRITE "${data}/datafiles.dat.tmp-Ab12Cd" "half a save")
    file(WRITE "${WORK}/visit.txt" "wait 1\ntap BtnCloseFirstInfo\nwait 0.5\ntap Mercury\nwait 2\nkey back\nwait 1\ntap Venus\nwait 2\n")
    run_game(0 "scene Game" "${GAME}" --headless --trace --content "${WORK}/partial"
             --data-dir "${data}" --script "${WORK}/visit.txt")
    foreach(line "No audio clip Sounds/blop in" "Cannot read the audio clip Sounds/oofast"
                 "No picture UI/button_parent in" "Removed a temporary save file")
        string(REGEX MATCHALL "${line}" found "${last_errors}")
        list(LENGTH found count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "'${line}' came ${count} times, expected once\n${last_output}${last_errors}")
        endif()
    endforeach()
    if(EXISTS "${data}/datafiles.dat.tmp-Ab12Cd")
        message(FATAL_ERROR "the leftover temporary file is still there")
    endif()
elseif(CASE STREQUAL "damaged-content")
    # One copy of the cooked content, each case damaging one file of it and mending it after:
    # a required file that cannot serve ends the start with exit 2 as a missing one does; any
    # other damaged file is one line naming it, however often it is asked for, and the game
    # plays on. Never libpng's own text, never a crash.
    set(content "${WORK}/content")
    file(COPY "${CONTENT}/" DESTINATION "${content}")
    file(WRITE "${WORK}/visit.txt" "wait 1\ntap BtnCloseFirstInfo\nwait 0.5\ntap Mercury\nwait 2\nkey back\nwait 1\ntap Venus\nwait 2\nscreenshot ${WORK}/shot.png\n")
    # DAMAGE is empty, garbage, half, huge (a header of 16384 a side) or gone.
    set(damage_py [=[
import sys
path, how = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
ends = b"\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR" + (16384).to_bytes(4, "big") * 2 + b"\x08\x06\0\0\0CRC!"
new = {"empty": b"", "garbage": bytes(range(256)) * 20, "half": data[: len(data) // 2],
       "huge": ends + b"\0\0\0\0IEND\xaeB`\x82"}[how]
open(path, "wb").write(new)
]=])
    file(WRITE "${WORK}/damage.py" "${damage_py}")
    set(cases
        "Fonts/Andika-Regular.ttf|empty|2|Fonts/Andika-Regular.ttf missing \\(the file there is not a font"
        "Fonts/Andika-Regular.ttf|garbage|2|Fonts/Andika-Regular.ttf missing \\(the file there is not a font"
        "Fonts/Andika-Regular.ttf|half|2|Fonts/Andika-Regular.ttf missing \\(the file there"
        "Fonts/NotoSansJP-Subset.otf|half|2|Fonts/NotoSansJP-Subset.otf missing \\(the file there"
        "Planets/menubodies.sheet|gone|2|Planets/menubodies.sheet missing"
        "Planets/planets2048.sheet|gone|0|No picture Planets/planets2048 in "
        "Planets/planets2048/mercury.png|huge|0|Cannot read the picture [^\n]*mercury.png: it is 16384x16384, larger than the 4096"
        "Planets/planets2048/venus.png|half|0|Cannot read the picture [^\n]*venus.png: it is cut short"
        "Planets/menubodies.png|half|0|Cannot read the picture [^\n]*menubodies.png: it is cut short"
        "Planets/menubodies.png|garbage|0|Cannot read the picture [^\n]*menubodies.png: it is not a PNG")
    foreach(entry IN LISTS cases)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 file)
        list(GET parts 1 how)
        list(GET parts 2 expected_code)
        list(GET parts 3 pattern)
        file(COPY_FILE "${CONTENT}/${file}" "${WORK}/original")
        if(how STREQUAL "gone")
            file(REMOVE "${content}/${file}")
        else()
            execute_process(COMMAND "${PYTHON}" "${WORK}/damage.py" "${content}/${file}" ${how})
        endif()
        file(REMOVE_RECURSE "${data}")
        file(MAKE_DIRECTORY "${data}")
        run_game(${expected_code} "${pattern}" "${GAME}" --headless --trace --content "${content}"
                 --data-dir "${data}" --script "${WORK}/visit.txt")
        file(COPY_FILE "${WORK}/original" "${content}/${file}")
        # A ";" in a line would split the matches into more list items.
        string(REPLACE ";" "," errors "${last_errors}")
        string(REGEX MATCHALL "${pattern}" found "${errors}")
        list(LENGTH found count)
        if(NOT count EQUAL 1 OR last_errors MATCHES "libpng")
            message(FATAL_ERROR "${file} ${how}: the line came ${count} times, expected once, and no libpng text\n${last_errors}")
        endif()
    endforeach()
elseif(CASE STREQUAL "address-space")
    # Under an address-space limit the game plays a visit on fewer threads, or ends with one
    # line and exit 2, but never aborts. (Not for the sanitizer build, which needs terabytes of
    # address space for its shadow memory.)
    file(WRITE "${WORK}/visit.txt" "wait 1\ntap BtnCloseFirstInfo\nwait 0.5\ntap Mercury\nwait 2\nscreenshot ${WORK}/shot.png\nkey back\nwait 1\n")
    foreach(megabytes 200 400 800)
        math(EXPR bytes "${megabytes} * 1024 * 1024")
        file(REMOVE_RECURSE "${data}")
        file(MAKE_DIRECTORY "${data}")
        execute_process(
            COMMAND prlimit --as=${bytes} "${GAME}" --headless --data-dir "${data}" --script "${WORK}/visit.txt"
            RESULT_VARIABLE code ERROR_VARIABLE err TIMEOUT 120)
        if(NOT code STREQUAL "0" AND NOT (code STREQUAL "2" AND err MATCHES "this start ends\n$"))
            message(FATAL_ERROR "${megabytes} MB: exit code ${code}, expected 0, or 2 with one line\n${err}")
        endif()
    endforeach()
elseif(CASE STREQUAL "soak")
    foreach(run_seed 101 202 303)
        set(script "${WORK}/soak-${run_seed}.txt")
        execute_process(
            COMMAND "${PYTHON}" "${SCRIPTS}/soak_session.py" --seed ${run_seed}
                    --seconds ${SOAK_SECONDS}
            OUTPUT_FILE "${script}" RESULT_VARIABLE made)
        if(NOT made EQUAL 0)
            message(FATAL_ERROR "soak_session.py failed for seed ${run_seed}")
        endif()
        execute_process(
            COMMAND "${GAME}" --headless --trace --seed ${run_seed} --data-dir "${data}"
                    --script "${script}" --seconds ${SOAK_SECONDS}
            RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
        if(NOT code STREQUAL "0")
            message(FATAL_ERROR "${script}: exit code ${code}, expected 0\n${err}")
        endif()
        if(out MATCHES "[0-9] quit " OR NOT out MATCHES "scene Game")
            message(FATAL_ERROR "${script}: the session quit early or never reached a body\n${out}")
        endif()
        if(err MATCHES "Sanitizer|runtime error")
            message(FATAL_ERROR "${script}: sanitizer report\n${err}")
        endif()
    endforeach()
elseif(CASE STREQUAL "back-quit")
    run_script("${SCRIPTS}/back_quit.txt" 0 "quit 0")
elseif(CASE STREQUAL "visit-mercury")
    run_script("${SCRIPTS}/visit_mercury.txt" 0 "scene MainMenu")
    expect_anagram(mercury 0:m 1:e 5:r 2:r 3:c 4:u 6:y)
elseif(CASE STREQUAL "visit-jupiter")
    run_script("${SCRIPTS}/visit_jupiter.txt" 0 "scene MainMenu")
    expect_anagram(JÚPITERes 0:Jes 1:Úes 2:Pes 3:Ies 4:Tes 5:Ees 6:Res)
elseif(CASE STREQUAL "explorer")
    run_script("${SCRIPTS}/explorer_tour.txt" 0 "scene Game")
    # Every narration clip, in order: letters in capitals, the word, the description in English
    # only; the Italian Saturn ends with its word.
    string(REGEX MATCHALL "sound Sounds/(LettersAudio|WordsAudio|Details)/[^\n]*" heard
           "${last_output}")
    list(TRANSFORM heard REPLACE "^sound Sounds/" "")
    set(expected
        LettersAudio/M LettersAudio/E LettersAudio/R LettersAudio/C LettersAudio/U
        LettersAudio/R LettersAudio/Y WordsAudio/MERCURY Details/MERCURY_details
        LettersAudio/M LettersAudio/O LettersAudio/O LettersAudio/N WordsAudio/MOON
        Details/MOON_details
        LettersAudio/Sit LettersAudio/Ait LettersAudio/Tit LettersAudio/Uit LettersAudio/Rit
        LettersAudio/Nit LettersAudio/Oit WordsAudio/SATURNOit)
    if(NOT heard STREQUAL expected)
        message(FATAL_ERROR "narration clips\n  heard:    ${heard}\n  expected: ${expected}")
    endif()
elseif(CASE STREQUAL "prop-centre")
    run_script("${SCRIPTS}/prop_back_at_centre.txt" 0 "event PropInPlace")
elseif(CASE STREQUAL "mercury")
    run_script("${SCRIPTS}/mercury_visit.txt" 0 "event SetUpAnaGram")
    foreach(check "event PuzzlePiceInPlace:4" "event PropInPlace:7")
        string(REPLACE ":" ";" parts "${check}")
        list(GET parts 0 text)
        list(GET parts 1 wanted)
        string(REGEX MATCHALL "${text}" found "${last_output}")
        list(LENGTH found count)
        if(NOT count EQUAL wanted)
            message(FATAL_ERROR "mercury_visit.txt: ${count} '${text}' lines, expected ${wanted}")
        endif()
    endforeach()
elseif(CASE STREQUAL "shared-folder")
    # Two headless runs started together on one folder, each flipping its own setting an odd
    # number of times: they take turns on the folder, so both end flipped.
    execute_process(COMMAND "${SAVE_TOOL}" write "${data}/datafiles.dat" boolFirstTime=true
                            intCategory=2 RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "the save tool could not write the first save")
    endif()
    foreach(toggle BtnHints BtnSounds)
        set(lines "frames 2\ntap BtnSettings\nwait 0.5\n")
        foreach(round RANGE 1 41)
            string(APPEND lines "tap ${toggle}\nwait 0.05\n")
        endforeach()
        file(WRITE "${WORK}/${toggle}.txt" "${lines}")
    endforeach()
    execute_process(
        COMMAND "${GAME}" --headless --data-dir "${data}" --script "${WORK}/BtnHints.txt"
        COMMAND "${GAME}" --headless --data-dir "${data}" --script "${WORK}/BtnSounds.txt"
        RESULTS_VARIABLE codes ERROR_VARIABLE err TIMEOUT 60)
    if(NOT codes STREQUAL "0;0")
        message(FATAL_ERROR "exit codes ${codes}, expected 0;0\n${err}")
    endif()
    execute_process(COMMAND "${SAVE_TOOL}" show "${data}/datafiles.dat" OUTPUT_VARIABLE saved)
    if(NOT saved MATCHES "boolHint=false" OR NOT saved MATCHES "boolSounds=false")
        message(FATAL_ERROR "a run lost the other's changes:\n${saved}")
    endif()
elseif(CASE STREQUAL "no-data-folder")
    # XDG_DATA_HOME naming a file: the data folder cannot be made. The game says so once at
    # start, the lock and the save once each, and plays on without saving: every toggle and a
    # visit still work.
    file(WRITE "${WORK}/plain-file" "not a folder")
    file(WRITE "${WORK}/toggles.txt"
         "wait 1\ntap BtnCloseFirstInfo\nwait 0.5\ntap BtnSettings\nwait 0.5\ntap BtnHints\n"
         "wait 0.2\ntap BtnSounds\nwait 0.2\ntap BtnHints\nwait 0.2\ntap BtnSettingsExit\n"
         "wait 0.5\ntap Mercury\nwait 1\nkey back\nwait 1\nexpect scene MainMenu\n")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${WORK}/plain-file" "${GAME}" --headless
                --trace --script "${WORK}/toggles.txt"
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT code STREQUAL "0")
        message(FATAL_ERROR "exit code ${code}, expected 0\n${out}\n${err}")
    endif()
    foreach(line "Cannot create the data folder ${WORK}/plain-file/little-orbit"
                 "No data folder to lock" "Cannot save the settings")
        string(FIND "${err}" "${line}" first)
        string(FIND "${err}" "${line}" last REVERSE)
        if(first EQUAL -1 OR NOT first EQUAL last)
            message(FATAL_ERROR "'${line}' should come exactly once\n${err}")
        endif()
    endforeach()
    if(err MATCHES "Cannot load the settings|Sanitizer|runtime error")
        message(FATAL_ERROR "unexpected lines\n${err}")
    endif()
else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()
