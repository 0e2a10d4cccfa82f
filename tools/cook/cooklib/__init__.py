"""Little Orbit's content cook: turns the text sources in content/ into the files the game loads."""
