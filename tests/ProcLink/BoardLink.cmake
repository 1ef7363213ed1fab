# Suites of the board link.
