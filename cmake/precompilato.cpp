// The target that compiles a precompiled header for every other target of its set: it has no
// code of its own.
