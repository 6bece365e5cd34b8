// Keeps the macro library non-empty while its folders hold no code yet.
