// Anchor of the embedded pictures library; rcc adds the pictures.
