// Keeps the ui library non-empty while its folders hold no code yet.
