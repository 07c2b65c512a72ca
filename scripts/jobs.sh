#!/usr/bin/env bash
# The number of parallel jobs the scripts use: KBO_JOBS, else CMake's
# CMAKE_BUILD_PARALLEL_LEVEL, else every core.
echo "${KBO_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
