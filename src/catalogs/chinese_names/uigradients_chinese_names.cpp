// Simplified Chinese names of the uiGradients entries as (English, Chinese) pairs in catalog order.
// The English text is the entry's display name byte for byte (UTF-8, so entry 226 holds a
// precomposed "é"); lookups compare whole texts, so a stray space or letter case breaks a row.
// Brand names and made-up words a Chinese reader would leave alone stay in Latin letters; a few
// names keep a Latin letter or a number inside the Chinese.

#include "catalogs/chinese_names/name_pairs_p.h"
#include "catalogs/uigradients/ui_gradient.h"

#include <iterator>

namespace hb::translations_detail {

namespace {

// The table is constexpr, so the compile-time duplicate check below can copy and sort its keys.
// Every English and Chinese value views a string literal with static storage, so the dictionary
// built from these pairs holds views that stay valid for the whole process. Rows whose Chinese
// equals their English, such as "YouTube" or "Html", make the lookup return that same text. The
// trailing number on each row is the entry's raw value and must match the row's position, since
// uiGradientsNamePairs hands the array out in this order.
constexpr NamePair uiGradientsPairs[] = {
    {"Omolon", "奥莫隆"},  // 0
    {"Farhan", "法尔汉"},  // 1
    {"Purple", "紫色"},  // 2
    {"Ibtesam", "伊布提萨姆"},  // 3
    {"Radioactive Heat", "放射性热"},  // 4
    {"The Sky And The Sea", "天空与大海"},  // 5
    {"From Ice To Fire", "从冰到火"},  // 6
    {"Blue & Orange", "蓝与橙"},  // 7
    {"Purple Dream", "紫色梦境"},  // 8
    {"Blu", "蓝"},  // 9
    {"Summer Breeze", "夏日微风"},  // 10
    {"Ver", "维尔"},  // 11
    {"Ver Black", "维尔黑"},  // 12
    {"Combi", "组合"},  // 13
    {"Anwar", "安瓦尔"},  // 14
    {"Bluelagoo", "蓝湖"},  // 15
    {"Lunada", "月下派对"},  // 16
    {"Reaqua", "瑞阿夸"},  // 17
    {"Mango", "芒果"},  // 18
    {"Bupe", "布佩"},  // 19
    {"Rea", "瑞亚"},  // 20
    {"Windy", "多风"},  // 21
    {"Royal Blue", "皇家蓝"},  // 22
    {"Royal Blue + Petrol", "皇家蓝配石油蓝"},  // 23
    {"Copper", "铜"},  // 24
    {"Anamnisar", "阿纳姆尼萨"},  // 25
    {"Petrol", "石油蓝"},  // 26
    {"Sky", "天空"},  // 27
    {"Sel", "塞尔"},  // 28
    {"Afternoon", "午后"},  // 29
    {"Skyline", "天际线"},  // 30
    {"DIMIGO", "DIMIGO"},  // 31
    {"Purple Love", "紫色之恋"},  // 32
    {"Sexy Blue", "性感蓝"},  // 33
    {"Blooker20", "Blooker20"},  // 34
    {"Sea Blue", "海蓝"},  // 35
    {"Nimvelo", "尼姆维洛"},  // 36
    {"Hazel", "榛色"},  // 37
    {"Noon to Dusk", "从正午到黄昏"},  // 38
    {"YouTube", "YouTube"},  // 39
    {"Cool Brown", "冷棕色"},  // 40
    {"Harmonic Energy", "和谐能量"},  // 41
    {"Playing with Reds", "玩转红色"},  // 42
    {"Sunny Days", "晴天"},  // 43
    {"Green Beach", "绿色海滩"},  // 44
    {"Intuitive Purple", "直觉紫"},  // 45
    {"Emerald Water", "翡翠之水"},  // 46
    {"Lemon Twist", "柠檬扭扭"},  // 47
    {"Monte Carlo", "蒙特卡洛"},  // 48
    {"Horizon", "地平线"},  // 49
    {"Rose Water", "玫瑰水"},  // 50
    {"Frozen", "冰封"},  // 51
    {"Mango Pulp", "芒果果肉"},  // 52
    {"Bloody Mary", "血腥玛丽"},  // 53
    {"Aubergine", "茄子紫"},  // 54
    {"Aqua Marine", "海蓝宝石"},  // 55
    {"Sunrise", "日出"},  // 56
    {"Purple Paradise", "紫色天堂"},  // 57
    {"Stripe", "条纹"},  // 58
    {"Sea Weed", "海藻"},  // 59
    {"Pinky", "粉嫩"},  // 60
    {"Cherry", "樱桃"},  // 61
    {"Mojito", "莫吉托"},  // 62
    {"Juicy Orange", "多汁橙子"},  // 63
    {"Mirage", "海市蜃楼"},  // 64
    {"Steel Gray", "钢灰色"},  // 65
    {"Kashmir", "克什米尔"},  // 66
    {"Electric Violet", "电光紫"},  // 67
    {"Venice Blue", "威尼斯蓝"},  // 68
    {"Bora Bora", "波拉波拉岛"},  // 69
    {"Moss", "苔藓"},  // 70
    {"Shroom Haze", "蘑菇迷雾"},  // 71
    {"Mystic", "神秘"},  // 72
    {"Midnight City", "午夜之城"},  // 73
    {"Sea Blizz", "海上暴雪"},  // 74
    {"Opa", "奥帕"},  // 75
    {"Titanium", "钛"},  // 76
    {"Mantle", "地幔"},  // 77
    {"Dracula", "德古拉"},  // 78
    {"Peach", "蜜桃"},  // 79
    {"Moonrise", "月出"},  // 80
    {"Clouds", "云朵"},  // 81
    {"Stellar", "星辰"},  // 82
    {"Bourbon", "波本"},  // 83
    {"Calm Darya", "平静的河"},  // 84
    {"Influenza", "流感"},  // 85
    {"Shrimpy", "小虾"},  // 86
    {"Army", "军绿"},  // 87
    {"Miaka", "米亚卡"},  // 88
    {"Pinot Noir", "黑皮诺"},  // 89
    {"Day Tripper", "一日游客"},  // 90
    {"Namn", "纳姆"},  // 91
    {"Blurry Beach", "朦胧海滩"},  // 92
    {"Vasily", "瓦西里"},  // 93
    {"A Lost Memory", "遗失的记忆"},  // 94
    {"Petrichor", "雨后泥土香"},  // 95
    {"Jonquil", "黄水仙"},  // 96
    {"Sirius Tamed", "驯服的天狼星"},  // 97
    {"Kyoto", "京都"},  // 98
    {"Misty Meadow", "雾中草甸"},  // 99
    {"Aqualicious", "水润可口"},  // 100
    {"Moor", "荒原"},  // 101
    {"Almost", "差一点"},  // 102
    {"Forever Lost", "永远迷失"},  // 103
    {"Winter", "冬天"},  // 104
    {"Nelson", "纳尔逊"},  // 105
    {"Autumn", "秋天"},  // 106
    {"Candy", "糖果"},  // 107
    {"Reef", "礁石"},  // 108
    {"The Strain", "紧绷"},  // 109
    {"Dirty Fog", "浊雾"},  // 110
    {"Earthly", "尘世"},  // 111
    {"Virgin", "纯真"},  // 112
    {"Ash", "灰烬"},  // 113
    {"Cherryblossoms", "樱花"},  // 114
    {"Parklife", "公园生活"},  // 115
    {"Dance To Forget", "舞到忘我"},  // 116
    {"Starfall", "星落"},  // 117
    {"Red Mist", "红雾"},  // 118
    {"Teal Love", "青色之恋"},  // 119
    {"Neon Life", "霓虹人生"},  // 120
    {"Man of Steel", "钢铁之躯"},  // 121
    {"Amethyst", "紫水晶"},  // 122
    {"Cheer Up Emo Kid", "开心点忧郁少年"},  // 123
    {"Shore", "海岸"},  // 124
    {"Facebook Messenger", "Facebook Messenger"},  // 125
    {"SoundCloud", "SoundCloud"},  // 126
    {"Behongo", "贝洪戈"},  // 127
    {"ServQuick", "ServQuick"},  // 128
    {"Friday", "星期五"},  // 129
    {"Martini", "马提尼"},  // 130
    {"Metallic Toad", "金属蟾蜍"},  // 131
    {"Between The Clouds", "云间"},  // 132
    {"Crazy Orange I", "疯狂的橙色I"},  // 133
    {"Hersheys", "好时"},  // 134
    {"Talking To Mice Elf", "自言自语"},  // 135
    {"Purple Bliss", "紫色极乐"},  // 136
    {"Predawn", "黎明前"},  // 137
    {"Endless River", "无尽之河"},  // 138
    {"Pastel Orange at the Sun", "阳光下的淡橙色"},  // 139
    {"Twitch", "Twitch"},  // 140
    {"Atlas", "阿特拉斯"},  // 141
    {"Instagram", "Instagram"},  // 142
    {"Flickr", "Flickr"},  // 143
    {"Vine", "藤蔓"},  // 144
    {"Turquoise flow", "绿松石之流"},  // 145
    {"Portrait", "肖像"},  // 146
    {"Virgin America", "维珍美国"},  // 147
    {"Koko Caramel", "可可焦糖"},  // 148
    {"Fresh Turboscent", "清新涡轮香"},  // 149
    {"Green to dark", "由绿入暗"},  // 150
    {"Ukraine", "乌克兰"},  // 151
    {"Curiosity blue", "好奇蓝"},  // 152
    {"Dark Knight", "黑暗骑士"},  // 153
    {"Piglet", "小猪"},  // 154
    {"Lizard", "蜥蜴"},  // 155
    {"Sage Persuasion", "鼠尾草的劝说"},  // 156
    {"Between Night and Day", "昼夜之间"},  // 157
    {"Timber", "木材"},  // 158
    {"Passion", "激情"},  // 159
    {"Clear Sky", "晴空"},  // 160
    {"Master Card", "万事达卡"},  // 161
    {"Back To Earth", "回到地球"},  // 162
    {"Deep Purple", "深紫色"},  // 163
    {"Little Leaf", "小叶子"},  // 164
    {"Netflix", "Netflix"},  // 165
    {"Light Orange", "浅橙色"},  // 166
    {"Green and Blue", "绿与蓝"},  // 167
    {"Poncho", "斗篷"},  // 168
    {"Back to the Future", "回到未来"},  // 169
    {"Blush", "腮红"},  // 170
    {"Inbox", "收件箱"},  // 171
    {"Purplin", "紫意"},  // 172
    {"Pale Wood", "浅木色"},  // 173
    {"Haikus", "俳句"},  // 174
    {"Pizelex", "Pizelex"},  // 175
    {"Joomla", "Joomla"},  // 176
    {"Christmas", "圣诞节"},  // 177
    {"Minnesota Vikings", "明尼苏达维京人"},  // 178
    {"Miami Dolphins", "迈阿密海豚"},  // 179
    {"Forest", "森林"},  // 180
    {"Nighthawk", "夜鹰"},  // 181
    {"Superman", "超人"},  // 182
    {"Suzy", "苏西"},  // 183
    {"Dark Skies", "黑暗天空"},  // 184
    {"Deep Space", "深空"},  // 185
    {"Decent", "得体"},  // 186
    {"Colors Of Sky", "天空的颜色"},  // 187
    {"Purple White", "紫白"},  // 188
    {"Ali", "阿里"},  // 189
    {"Alihossein", "阿里侯赛因"},  // 190
    {"Shahabi", "沙哈比"},  // 191
    {"Red Ocean", "红色海洋"},  // 192
    {"Tranquil", "宁静"},  // 193
    {"Transfile", "传文件"},  // 194
    {"Sylvia", "西尔维娅"},  // 195
    {"Sweet Morning", "甜美的早晨"},  // 196
    {"Politics", "政治"},  // 197
    {"Bright Vault", "明亮穹顶"},  // 198
    {"Solid Vault", "坚固穹顶"},  // 199
    {"Sunset", "日落"},  // 200
    {"Grapefruit Sunset", "西柚日落"},  // 201
    {"Deep Sea Space", "深海空间"},  // 202
    {"Dusk", "黄昏"},  // 203
    {"Minimal Red", "极简红"},  // 204
    {"Royal", "皇家"},  // 205
    {"Mauve", "淡紫色"},  // 206
    {"Frost", "霜"},  // 207
    {"Lush", "葱郁"},  // 208
    {"Firewatch", "看火人"},  // 209
    {"Sherbert", "冰沙"},  // 210
    {"Blood Red", "血红色"},  // 211
    {"Sun on the Horizon", "地平线上的太阳"},  // 212
    {"IIIT Delhi", "德里信息技术学院"},  // 213
    {"Jupiter", "木星"},  // 214
    {"50 Shades of Grey", "50度灰"},  // 215
    {"Dania", "达尼亚"},  // 216
    {"Limeade", "青柠汁"},  // 217
    {"Disco", "迪斯科"},  // 218
    {"Love Couple", "恩爱情侣"},  // 219
    {"Azure Pop", "蔚蓝流行"},  // 220
    {"Nepal", "尼泊尔"},  // 221
    {"Cosmic Fusion", "宇宙融合"},  // 222
    {"Snapchat", "Snapchat"},  // 223
    {"Ed's Sunset Gradient", "艾德的日落渐变"},  // 224
    {"Brady Brady Fun Fun", "布雷迪布雷迪乐翻天"},  // 225
    {"Black Rosé", "黑色桃红酒"},  // 226
    {"80's Purple", "80年代紫色"},  // 227
    {"Radar", "雷达"},  // 228
    {"Ibiza Sunset", "伊维萨日落"},  // 229
    {"Dawn", "黎明"},  // 230
    {"Mild", "温和"},  // 231
    {"Vice City", "罪恶都市"},  // 232
    {"Jaipur", "斋浦尔"},  // 233
    {"Jodhpur", "焦特布尔"},  // 234
    {"Cocoaa Ice", "可可冰"},  // 235
    {"EasyMed", "EasyMed"},  // 236
    {"Rose Colored Lenses", "玫瑰色眼镜"},  // 237
    {"What lies Beyond", "彼岸何物"},  // 238
    {"Roseanna", "罗珊娜"},  // 239
    {"Honey Dew", "蜜瓜"},  // 240
    {"Under the Lake", "湖底"},  // 241
    {"The Blue Lagoon", "蓝色泻湖"},  // 242
    {"Can You Feel The Love Tonight", "今夜你可感受到爱"},  // 243
    {"Very Blue", "非常蓝"},  // 244
    {"Love and Liberty", "爱与自由"},  // 245
    {"Orca", "虎鲸"},  // 246
    {"Venice", "威尼斯"},  // 247
    {"Pacific Dream", "太平洋之梦"},  // 248
    {"Learning and Leading", "学习与引领"},  // 249
    {"Celestial", "天国"},  // 250
    {"Purplepine", "紫松"},  // 251
    {"Sha la la", "沙啦啦"},  // 252
    {"Mini", "迷你"},  // 253
    {"Maldives", "马尔代夫"},  // 254
    {"Cinnamint", "肉桂薄荷"},  // 255
    {"Html", "Html"},  // 256
    {"Coal", "煤炭"},  // 257
    {"Sunkist", "新奇士"},  // 258
    {"Blue Skies", "蓝天"},  // 259
    {"Chitty Chitty Bang Bang", "飞天万能车"},  // 260
    {"Visions of Grandeur", "宏伟愿景"},  // 261
    {"Crystal Clear", "清澈透明"},  // 262
    {"Mello", "柔和"},  // 263
    {"Compare Now", "立即比较"},  // 264
    {"Meridian", "子午线"},  // 265
    {"Relay", "接力"},  // 266
    {"Alive", "活力"},  // 267
    {"Scooter", "滑板车"},  // 268
    {"Terminal", "终端"},  // 269
    {"Telegram", "Telegram"},  // 270
    {"Crimson Tide", "深红浪潮"},  // 271
    {"Socialive", "Socialive"},  // 272
    {"Subu", "苏布"},  // 273
    {"Broken Hearts", "破碎的心"},  // 274
    {"Kimoby Is The New Blue", "Kimoby是新的蓝色"},  // 275
    {"Dull", "暗淡"},  // 276
    {"Purpink", "紫粉"},  // 277
    {"Orange Coral", "橙珊瑚"},  // 278
    {"Summer", "夏天"},  // 279
    {"King Yna", "亚纳国王"},  // 280
    {"Velvet Sun", "天鹅绒太阳"},  // 281
    {"Zinc", "锌"},  // 282
    {"Hydrogen", "氢"},  // 283
    {"Argon", "氩"},  // 284
    {"Lithium", "锂"},  // 285
    {"Digital Water", "数字之水"},  // 286
    {"Orange Fun", "橙色乐趣"},  // 287
    {"Rainbow Blue", "彩虹蓝"},  // 288
    {"Pink Flavour", "粉红风味"},  // 289
    {"Sulphur", "硫"},  // 290
    {"Selenium", "硒"},  // 291
    {"Delicate", "精致"},  // 292
    {"Ohhappiness", "哦幸福"},  // 293
    {"Lawrencium", "铹"},  // 294
    {"Relaxing red", "放松的红色"},  // 295
    {"Taran Tado", "塔兰塔多"},  // 296
    {"Bighead", "大头"},  // 297
    {"Sublime Vivid", "绝美鲜艳"},  // 298
    {"Sublime Light", "绝美光芒"},  // 299
    {"Pun Yeta", "潘耶塔"},  // 300
    {"Quepal", "奎帕尔"},  // 301
    {"Sand to Blue", "从沙色到蓝色"},  // 302
    {"Wedding Day Blues", "婚礼日的忧郁"},  // 303
    {"Shifter", "变换者"},  // 304
    {"Red Sunset", "红色日落"},  // 305
    {"Moon Purple", "月光紫"},  // 306
    {"Pure Lust", "纯粹欲望"},  // 307
    {"Slight Ocean View", "微微海景"},  // 308
    {"eXpresso", "eXpresso"},  // 309
    {"Shifty", "狡黠"},  // 310
    {"Vanusa", "瓦努萨"},  // 311
    {"Evening Night", "傍晚夜色"},  // 312
    {"Magic", "魔法"},  // 313
    {"Margo", "玛戈"},  // 314
    {"Blue Raspberry", "蓝色树莓"},  // 315
    {"Citrus Peel", "柑橘皮"},  // 316
    {"Sin City Red", "罪恶之城红"},  // 317
    {"Rastafari", "拉斯塔法里"},  // 318
    {"Summer Dog", "夏日狗狗"},  // 319
    {"Wiretap", "窃听"},  // 320
    {"Burning Orange", "燃烧的橙色"},  // 321
    {"Ultra Voilet", "极致紫罗兰"},  // 322
    {"By Design", "精心设计"},  // 323
    {"Kyoo Tah", "丘塔"},  // 324
    {"Kye Meh", "凯梅"},  // 325
    {"Kyoo Pal", "丘帕尔"},  // 326
    {"Metapolis", "元都市"},  // 327
    {"Flare", "耀斑"},  // 328
    {"Witching Hour", "午夜魔法时刻"},  // 329
    {"Azur Lane", "碧蓝航线"},  // 330
    {"Neuromancer", "神经漫游者"},  // 331
    {"Harvey", "哈维"},  // 332
    {"Amin", "阿明"},  // 333
    {"Memariani", "梅马里亚尼"},  // 334
    {"Yoda", "尤达"},  // 335
    {"Cool Sky", "清凉天空"},  // 336
    {"Dark Ocean", "暗黑海洋"},  // 337
    {"Evening Sunshine", "傍晚阳光"},  // 338
    {"JShine", "JShine"},  // 339
    {"Moonlit Asteroid", "月光小行星"},  // 340
    {"MegaTron", "MegaTron"},  // 341
    {"Cool Blues", "冷蓝调"},  // 342
    {"Piggy Pink", "小猪粉"},  // 343
    {"Grade Grey", "渐变灰"},  // 344
    {"Telko", "Telko"},  // 345
    {"Zenta", "森塔"},  // 346
    {"Electric Peacock", "电光孔雀"},  // 347
    {"Under Blue Green", "蓝绿之下"},  // 348
    {"Lensod", "伦索德"},  // 349
    {"Newspaper", "报纸"},  // 350
    {"Dark Blue Gradient", "深蓝渐变"},  // 351
    {"Dark Blu Two", "深蓝二号"},  // 352
    {"Lemon Lime", "柠檬青柠"},  // 353
    {"Beleko", "贝莱科"},  // 354
    {"Mango Papaya", "芒果木瓜"},  // 355
    {"Unicorn Rainbow", "独角兽彩虹"},  // 356
    {"Flame", "火焰"},  // 357
    {"Blue Red", "蓝红"},  // 358
    {"Twitter", "Twitter"},  // 359
    {"Blooze", "布鲁兹"},  // 360
    {"Blue Slate", "蓝石板"},  // 361
    {"Space Light Green", "太空浅绿"},  // 362
    {"Flower", "花朵"},  // 363
    {"Elate The Euge", "欢欣的尤杰"},  // 364
    {"Peach Sea", "桃色海洋"},  // 365
    {"Abbas", "阿巴斯"},  // 366
    {"Winter Woods", "冬日森林"},  // 367
    {"Ameena", "阿米娜"},  // 368
    {"Emerald Sea", "翡翠海"},  // 369
    {"Bleem", "布里姆"},  // 370
    {"Coffee Gold", "咖啡金"},  // 371
    {"Compass", "指南针"},  // 372
    {"Andreuzza's", "安德烈乌扎的"},  // 373
    {"Moonwalker", "月球漫步者"},  // 374
    {"Whinehouse", "怀恩豪斯"},  // 375
    {"Hyper Blue", "超级蓝"},  // 376
    {"Racker", "拉克尔"},  // 377
    {"After the Rain", "雨后"},  // 378
    {"Neon Green", "霓虹绿"},  // 379
    {"Dusty Grass", "灰尘草"},  // 380
    {"Visual Blue", "视觉蓝色"},  // 381
};

// Adding or dropping a row without a matching catalog entry changes the count and stops the build
// here. Only the count is checked, so which row belongs to which entry rests on the order alone.
static_assert(std::size(uiGradientsPairs) == UIGradient::count,
              "one (English, Chinese) pair per uiGradients entry, in catalog order");
// The check runs in the compiler. For example, if rows 10 and 279 both held "Summer", the sorted
// keys would put them side by side, adjacent_find would find them, and the build would stop.
// makeNameDictionary would also stop the program at run time on a repeat, but this assertion
// catches it before any run.
static_assert(!hasRepeatedEnglishKey(uiGradientsPairs), "every English key of the table appears once");

}  // namespace

// The span covers the whole static array, UIGradient::count pairs, and stays valid for the life of
// the program. The dictionary builder reads it once, on the first call to uiGradientsChineseNames.
std::span<const NamePair> uiGradientsNamePairs() { return uiGradientsPairs; }

}  // namespace hb::translations_detail
