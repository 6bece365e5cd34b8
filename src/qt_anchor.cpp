// Keeps the qt library non-empty while its folders hold no code yet.
