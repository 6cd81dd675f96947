// Compiled only so that its target builds the precompiled header; see
// cmake/Precompiled.cmake.
