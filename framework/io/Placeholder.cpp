// Replaced by the file items and text streams.
