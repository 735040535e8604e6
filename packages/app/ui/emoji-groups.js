/** The picker's emoji groups, in display order. */
export const EMOJI_GROUPS = [
  { name: 'Fréquents', emojis: '📝 📌 ⭐ ✅ 🚀 💡 🔥 🎯 📅 📊 🔒 🛠️ 💻 🖥️ 🗄️ ☁️ 🌐 📦 📁 📚'.split(' ') },
  { name: 'Travail', emojis: '💼 📈 📉 🧾 🗂️ 📎 🖊️ ✏️ 📋 🗒️ 📆 ⏰ 🧮 🏷️ 🔖 📣 📢 🤝 👥 🏢'.split(' ') },
  { name: 'Technique', emojis: '⚙️ 🔧 🔨 🧰 🔌 🔋 💾 🖨️ ⌨️ 🖱️ 📡 🛰️ 🧪 🧬 🤖 🐛 🔐 🔑 🛡️ 🧱'.split(' ') },
  { name: 'Vie', emojis: '🏠 🍳 ☕ 🏋️ 🚴 🏃 🧘 🎵 🎮 🎨 📷 ✈️ 🚗 🌱 🌞 🌙 ❤️ 🎁 🛒 💰'.split(' ') },
  { name: 'Symboles', emojis: '❗ ❓ ⚠️ 🚧 ⛔ ✔️ ❌ ➕ 🔁 🔄 🆕 🔴 🟠 🟡 🟢 🔵 🟣 ⚫ ⚪ 🟤'.split(' ') },
];
