// The translation unit that compiles a kind's precompiled header
// (cmake/OrvPrecompiled.cmake); it holds no code of its own.
