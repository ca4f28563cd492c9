#version 120
// The ambient term over the G-buffer, the emissive colour and the highlights
// that the objects' custom values ask for.
uniform sampler2D gBuffer0;
uniform sampler2D gBuffer2;
uniform vec4 viewportSize;
uniform vec4 ambientColor;

vec3 highlight(float value, vec3 albedo)
{
    if (value == 1.0)  // a door, drawer or barricade aimed at
        return albedo * 0.35 + vec3(0.05);
    if (value == 2.0)  // ... held
        return albedo * 0.5 + vec3(0.05, 0.08, 0.12);
    if (value == 10.0) // an item, a battery or a body to loot
        return albedo * 0.15;
    if (value == 11.0) // ... aimed at
        return albedo * 0.5 + vec3(0.1);
    if (value == 20.0) // an armable trap, a survivor heard by the Blind
        return vec3(0.25, 0.02, 0.02);
    if (value == 21.0) // ... aimed at by a monster
        return vec3(0.6, 0.05, 0.05);
    return vec3(0.0);  // 0 and 5: nothing to show
}

void main()
{
    vec2 uv = gl_FragCoord.xy * viewportSize.zw;
    vec4 colourDepth = texture2D(gBuffer0, uv);
    vec4 emissiveCustom = texture2D(gBuffer2, uv);
    vec3 colour = colourDepth.rgb * ambientColor.rgb + emissiveCustom.rgb;
    colour += highlight(floor(emissiveCustom.a + 0.5), colourDepth.rgb);
    gl_FragColor = vec4(colour, 1.0);
}
