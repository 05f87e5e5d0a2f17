// Keeps a layer linkable before it has sources of its own.
