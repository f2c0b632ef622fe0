// Anchor of the embedded data resources library; rcc adds the data.
