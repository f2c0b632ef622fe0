// Anchor of the embedded icon library; rcc adds the icon.
